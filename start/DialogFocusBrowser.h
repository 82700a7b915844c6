// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The focus of a dialog's chosen widget, kept in a browser.

// From now on, a window shown in the page gives its chosen widget the focus once
// it is on screen, as a desktop does, and the page's focus follows.
void WatchDialogFocus();
