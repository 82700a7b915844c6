// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// Names the program, then answers --help and --version, and refuses an option the
// game does not know, before the application exists: Qt's application needs a
// display, these do not. Returns the exit code when the program is to stop here.
std::optional<int> AnswerCommandLine(int argc, char *argv[]);
