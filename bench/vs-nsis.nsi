; The reference installer of bench/vs-nsis: NSIS with Modern UI 2 and zlib, installing the same five
; files, four links, three uninstall values and hidden self-copy as NimbaraSetup.exe, then showing the
; same box. Every installed name comes from NAMES (written by vs-nsis-helper names); the payload files
; from STAGE. makensis -DNAMES=... -DSTAGE=... -DOUTFILE=... [-DEMPTY] vs-nsis.nsi
; With EMPTY it is the empty twin: the same program without the install's work (nor its 0.2 MB of
; data), so that a silent run (/S) of each tells the work's own time.
Unicode true
SetCompressor zlib
RequestExecutionLevel admin
!include "MUI2.nsh"
!include "${NAMES}"

Name "${DisplayName}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES${InstallFolder}"
AutoCloseWindow true

; One click from the first page starts the install, as "快速安装" does.
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section
!ifndef EMPTY
  SetOutPath "$INSTDIR"
  File "${STAGE}/${AppExe}"
  File "${STAGE}/${AppIcon}"
  File "${STAGE}/${UninstallIcon}"
  File "${STAGE}/${WebIcon}"
  File "${STAGE}/${WebLinkFile}"

  ; A link's working folder is the output folder: the folder of its target, as the setup program sets it.
  SetShellVarContext current
  CreateShortcut "$DESKTOP${DesktopLink}" "$INSTDIR\${AppExe}" "" "$INSTDIR\${AppIcon}" 0 SW_SHOWNORMAL "" "${AppLinkDescription}"
  CreateDirectory "$STARTMENU${StartMenuFolder}"
  CreateShortcut "$STARTMENU${StartMenuAppLink}" "$INSTDIR\${AppExe}" "" "$INSTDIR\${AppIcon}" 0 SW_SHOWNORMAL "" "${AppLinkDescription}"
  SetOutPath "$PROGRAMFILES"
  CreateShortcut "$STARTMENU${StartMenuUninstallLink}" "$PROGRAMFILES${UninstallerCopy}" "" "$INSTDIR\${UninstallIcon}" 0 SW_SHOWNORMAL "" "${UninstallLinkDescription}"
  SetOutPath "$INSTDIR"
  CreateShortcut "$STARTMENU${StartMenuWebLink}" "$INSTDIR\${WebLinkFile}" "" "$INSTDIR\${WebIcon}" 0 SW_SHOWNORMAL "" "${WebLinkDescription}"

  WriteRegExpandStr HKLM "${UninstallKey}" "${DisplayNameValue}" "${DisplayName}"
  WriteRegExpandStr HKLM "${UninstallKey}" "${DisplayIconValue}" "$INSTDIR\${AppIcon}"
  WriteRegExpandStr HKLM "${UninstallKey}" "${UninstallStringValue}" '"$PROGRAMFILES${UninstallerCopy}" ${UninstallArgument}'

  Delete "$PROGRAMFILES${UninstallerCopy}"
  CopyFiles /SILENT "$EXEPATH" "$PROGRAMFILES${UninstallerCopy}"
  SetFileAttributes "$PROGRAMFILES${UninstallerCopy}" HIDDEN|SYSTEM
!endif

  MessageBox MB_OK|MB_ICONEXCLAMATION "${InstallDoneText}" /SD IDOK
  IfSilent +2
  ExecShell "open" "$INSTDIR\${AppExe}"
SectionEnd
