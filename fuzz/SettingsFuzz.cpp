// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings reader: it must never crash, a bad number may only end
// the read with the conversion error, and whatever state a complete read leaves, writing it and
// reading that back must give the same state.
#include "core/text/Exceptions.h"
#include "support/SettingsRecorder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TSettingsRecorder first;
    try {
        if (!first.Read(std::string(reinterpret_cast<const char*>(data), size)).Recognised)
            return 0;
    } catch (const EConvertError&) {
        return 0; // stops at the bad line; what came before stays as it was applied
    }
    std::vector<int> leftOut;
    const std::string text = SettingsFileText(first.Values, &leftOut);
    // Lines as read can hold neither CR nor 0x1A, so the writer can hold every one of them.
    if (!leftOut.empty())
        std::abort();
    TSettingsRecorder second;
    second.Read(text);
    TSettingsValues expected = first.Values;
    if (expected.Maximized) {
        // The bounds of a maximized window are written but not read back.
        second.Values.Left = expected.Left, second.Values.Top = expected.Top;
        second.Values.Width = expected.Width, second.Values.Height = expected.Height;
    }
    if (!(second.Values == expected))
        std::abort();
    return 0;
}
