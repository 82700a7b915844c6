// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrameShown.h"

void AfterFrameShown(QWidget &, std::function<void()> action)
{
    action();
}
