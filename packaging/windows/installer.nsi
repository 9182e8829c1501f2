; The Windows x64 installer of Velloran, built on Debian with NSIS 3 by make-installer.sh:
;   makensis -DVERSION=<x.y.z> -DSTAGED=<folder with Velloran.vst3 and Velloran.exe>
;            -DDOCS=<folder with LICENSE.txt, THIRD_PARTY_NOTICES.md, CHANGELOG.md, INSTALL.txt
;            and the guide in Guide\> -DART=<resources/app> -DOUTFILE=<setup.exe>
;
; It installs the bundle into the 64-bit common VST3 folder every Windows VST3 host scans,
; and keeps the app (a component, ticked by default, with a Start-menu shortcut), the guide,
; the uninstaller and the licence texts in Program Files\Quillmere\Velloran, out of the
; folder hosts scan. The settings files in Public Documents belong to the user and are
; never touched.

Unicode true
Target amd64-unicode   ; a 64-bit installer: 64-bit folders and registry without redirection
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Velloran"
!define PUBLISHER "Quillmere"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velloran"
!define BUNDLE_DIR "$COMMONFILES64\VST3\Velloran.vst3"
!define SHORTCUT "$SMPROGRAMS\Velloran.lnk"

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

; Velloran's own look (resources/app, made by tools/assets/generate_app_assets.py) instead
; of NSIS's grey computer and logo.
!define MUI_ICON "${ART}\velloran.ico"
!define MUI_UNICON "${ART}\velloran.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}\installer-welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART}\installer-welcome.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_BITMAP "${ART}\installer-header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${ART}\installer-header.bmp"

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Setup will install Velloran ${VERSION}: the VST3 plug-in for your DAW, and the app that plays without one.$\r$\n$\r$\nClose your DAW before you continue, so that it finds the new plug-in when it starts again.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
; The GPL asks no one to agree to it before installing: the page only informs, and its
; button is a plain Next.
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "What you may do with Velloran ${VERSION}."
!define MUI_LICENSEPAGE_TEXT_TOP "Velloran is free software under the GNU General Public License."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You do not need to accept this licence to install or use Velloran: it gives you the right to share and change it, and says on which terms. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${DOCS}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Guide\guide.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the guide"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Velloran VST3 plug-in" SectionBundle
    SectionIn RO

    ; The old bundle, app and guide go first, whatever version laid them out, so no file of
    ; them stays beside the new ones (and an app unticked this time is gone).
    RMDir /r "${BUNDLE_DIR}"
    Delete "$INSTDIR\Velloran.exe"
    Delete "${SHORTCUT}"
    RMDir /r "$INSTDIR\Guide"
    SetOutPath "${BUNDLE_DIR}"
    File /r "${STAGED}\Velloran.vst3\*"

    SetOutPath "$INSTDIR"
    File "${DOCS}\LICENSE.txt"
    File "${DOCS}\THIRD_PARTY_NOTICES.md"
    File "${DOCS}\CHANGELOG.md"
    File "${DOCS}\INSTALL.txt"
    File "/oname=Velloran.ico" "${ART}\velloran.ico"
    SetOutPath "$INSTDIR\Guide"
    File /r "${DOCS}\Guide\*"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ${GetSize} "${BUNDLE_DIR}" "/S=0K" $0 $1 $2
    ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Velloran.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Ticked unless the user unticks it. Runs after the bundle's section, so the size in the
; uninstall entry is written again with the app counted.
Section "Velloran app" SectionApp
    SetOutPath "$INSTDIR"
    File "${STAGED}\Velloran.exe"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\Velloran.exe" "" "$INSTDIR\Velloran.exe" 0 \
        SW_SHOWNORMAL "" "Walk a MIDI keyboard through a scale, without a DAW"

    ${GetSize} "${BUNDLE_DIR}" "/S=0K" $0 $1 $2
    ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; /NOAPP on the command line leaves the app out, as unticking it does (for silent installs).
Function .onInit
    SetShellVarContext all
    SetRegView 64
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/NOAPP" $1
    IfErrors with_app
    !insertmacro UnselectSection ${SectionApp}
  with_app:
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionBundle} \
        "The VST3 plug-in, for your DAW: Common Files\VST3\Velloran.vst3."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionApp} \
        "Velloran on its own, between a MIDI keyboard and a synth, with a Start-menu entry."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    RMDir /r "${BUNDLE_DIR}"
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\Velloran.exe"
    RMDir /r "$INSTDIR\Guide"

    Delete "$INSTDIR\Velloran.ico"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD_PARTY_NOTICES.md"
    Delete "$INSTDIR\CHANGELOG.md"
    Delete "$INSTDIR\INSTALL.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."   ; the publisher folder, only when nothing else is in it

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
