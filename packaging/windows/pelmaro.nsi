; The pelmaro installer: for the current user alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\pelmaro, with a Start-menu shortcut and an entry among the installed
; apps. It writes nothing else, and its uninstaller takes back exactly what it wrote.
;   makensis /DVERSION=1.0.0 /DPROGRAM=pelmaro.exe /DOUTFILE=setup.exe [/DICON=icon.ico]
;            pelmaro.nsi
; Without ICON the installer shows NSIS's own icons.

Unicode true
; Only a 64-bit installer runs on a 64-bit Windows without its 32-bit layer (and under a Wine
; without 32-bit support); the program itself is 64-bit anyway.
Target amd64-unicode

!ifndef VERSION | PROGRAM | OUTFILE
  !error "VERSION, PROGRAM and OUTFILE are given with /D"
!endif

!define UNINSTALL_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_LIST}\pelmaro"
!define SHORTCUT "$SMPROGRAMS\pelmaro.lnk"

Name "pelmaro"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\pelmaro"
; Installing again goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "pelmaro ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "pelmaro"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "pelmaro ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "pelmaro"
VIAddVersionKey /LANG=0 "LegalCopyright" "pelmaro's authors"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\pelmaro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play pelmaro now"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section
  ; Neither the folder above the install folder (%LOCALAPPDATA%\Programs) nor the user's list
  ; of installed apps need exist yet. What this install makes, its uninstaller takes away again
  ; when nothing else is in it; what was there before stays.
  ${GetParent} "$INSTDIR" $R0
  StrCpy $R1 0
  ${IfNot} ${FileExists} "$R0\*.*"
    StrCpy $R1 1
  ${EndIf}
  StrCpy $R2 0
  ClearErrors
  EnumRegKey $0 HKCU "${UNINSTALL_LIST}" 0
  ${If} ${Errors}
    StrCpy $R2 1
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=pelmaro.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\pelmaro.exe" "" "$INSTDIR\pelmaro.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "pelmaro"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "pelmaro"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pelmaro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $R1 = 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeParentFolder" 1
  ${EndIf}
  ${If} $R2 = 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeUninstallList" 1
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ReadRegDWORD $R1 HKCU "${UNINSTALL_KEY}" "MadeParentFolder"
  ReadRegDWORD $R2 HKCU "${UNINSTALL_KEY}" "MadeUninstallList"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\pelmaro.exe"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: whatever the player put into the folder stays, and the folder with it.
  RMDir "$INSTDIR"
  ${If} $R1 = 1
    ${GetParent} "$INSTDIR" $R0
    RMDir "$R0"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $R2 = 1
    DeleteRegKey /ifempty HKCU "${UNINSTALL_LIST}"
  ${EndIf}
SectionEnd
