// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The start's steps that differ by platform: one file of them for each.

namespace PlatformStart {

// Before the application exists: the choices that Qt reads as it is made.
void BeforeApplication();

// Once the application exists, before any window is made.
void AfterApplication();

} // namespace PlatformStart
