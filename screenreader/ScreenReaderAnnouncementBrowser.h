// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the browser's start readies for the news a screen reader says.

// Makes the page's live region that news is said through, as the program starts:
// a screen reader may miss news in a region that appears with it.
void MakeScreenReaderLiveRegion();
