// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the session reader as a start finds them in session.mpl, whole or
// damaged: it must never crash, and writing what it read and reading that again must give a whole
// session with the same entries, row, position and playing state.
#include "core/formats/SessionFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<TSessionRead> read =
        ReadSessionParts(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read)
        return 0;
    if (read->Lost < 0 || (read->Whole && read->Lost != 0))
        std::abort();
    const TSession& session = read->Session;
    const std::optional<TSession> back = ReadSessionText(SessionFileText(session));
    if (!back || back->Entries != session.Entries || back->Row != session.Row ||
        back->PositionMs != session.PositionMs || back->Playing != session.Playing)
        std::abort();
    return 0;
}
