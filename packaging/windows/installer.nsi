; The Windows x64 installer of Velloran, built on Debian with NSIS 3 by make-installer.sh:
;   makensis -DVERSION=<x.y.z> -DSTAGED=<folder with Velloran.vst3> -DDOCS=<folder with
;            LICENSE.txt, THIRD_PARTY_NOTICES.md, CHANGELOG.md, INSTALL.txt> -DOUTFILE=<setup.exe>
;
; It installs the bundle into the 64-bit common VST3 folder every Windows VST3 host scans,
; and keeps the uninstaller and the licence texts in Program Files\Quillmere\Velloran, out
; of the folder hosts scan. The settings file in Public Documents belongs to the user and is
; never touched.

Unicode true
Target amd64-unicode   ; a 64-bit installer: 64-bit folders and registry without redirection
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh

!define PRODUCT "Velloran"
!define PUBLISHER "Quillmere"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velloran"
!define BUNDLE_DIR "$COMMONFILES64\VST3\Velloran.vst3"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${DOCS}\LICENSE.txt"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Velloran VST3 plug-in" SectionBundle
    SectionIn RO

    ; The old bundle goes first, whatever version laid it out, so no file of it stays
    ; beside the new one.
    RMDir /r "${BUNDLE_DIR}"
    SetOutPath "${BUNDLE_DIR}"
    File /r "${STAGED}\Velloran.vst3\*"

    SetOutPath "$INSTDIR"
    File "${DOCS}\LICENSE.txt"
    File "${DOCS}\THIRD_PARTY_NOTICES.md"
    File "${DOCS}\CHANGELOG.md"
    File "${DOCS}\INSTALL.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ${GetSize} "${BUNDLE_DIR}" "/S=0K" $0 $1 $2
    ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    RMDir /r "${BUNDLE_DIR}"

    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD_PARTY_NOTICES.md"
    Delete "$INSTDIR\CHANGELOG.md"
    Delete "$INSTDIR\INSTALL.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."   ; the publisher folder, only when nothing else is in it

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
