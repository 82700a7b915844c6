#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates AppStream metadata with appstreamcli, offline, failing on any warning.
# AppStream 1.0 warns that the game has no home page, which it has not yet; that
# warning alone is told as information there (0.16 neither asks for a home page nor
# knows the tag). The package tells lintian the same (packaging/lintian-overrides).
# Usage: appstream-validate.sh validate|validate-tree <file or folder>
set -euo pipefail
homepage=(--override=url-homepage-missing=info)
[[ $(appstreamcli validate --no-net "${homepage[@]}" /dev/null 2>&1) == *"not recognized"* ]] \
    && homepage=()
exec appstreamcli "$1" --no-net "${homepage[@]}" "$2"
