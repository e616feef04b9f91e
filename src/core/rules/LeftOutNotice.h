// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <vector>

// The text that tells the user, by name, what a save left out: the intro, then one name a line
// with its control bytes drawn as visible symbols (a CR as U+240D and so on), bytes that are not
// UTF-8 as replacement characters; past ten names only how many more there are.
QString LeftOutNotice(const QString& intro, const std::vector<std::string>& names);
