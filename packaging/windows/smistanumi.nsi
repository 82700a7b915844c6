; SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
; SPDX-License-Identifier: GPL-3.0-or-later

; The Windows installer: for the current user only, so it needs no administrator.
; packaging/windows/build.sh defines VERSION, OUTFILE, ICON, the game's licence
; LICENSE and the two lists of files, INSTALL_FILES and UNINSTALL_FILES.
; A 64-bit installer for the 64-bit program; it also runs where Wine has no 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "Smistanumi"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP} - Pari e Dispari"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\smistanumi.exe"
!include "MUI2.nsh"

; The GPL asks for no acceptance to use the game: the page shows it and goes on.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Smistanumi è software libero: questa licenza ti permette di usarlo, studiarlo, condividerlo e modificarlo. Non serve accettarla per giocare."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione di ${APP}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "LegalCopyright" "Gli sviluppatori di ${APP}"

Section
    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Disinstalla.exe"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\smistanumi.exe" "" \
        "$INSTDIR\smistanumi.exe" 0

    ; Listed under the user's installed apps, where it can be removed.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP} - Pari e Dispari"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\smistanumi.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Gli sviluppatori di ${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Disinstalla.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Disinstalla.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put down, file by file, and keeps the player's
; record in %LOCALAPPDATA%\smistanumi.
Section "Uninstall"
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\Disinstalla.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${APP}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
