# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# which Qt's std::thread use needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SMISTANUMI_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SMISTANUMI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SMISTANUMI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SMISTANUMI_MINGW_TRIPLET}-windres)

# Only the target's own folders: nothing from the Linux host may leak in.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${SMISTANUMI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
