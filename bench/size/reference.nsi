; The NSIS reference for bench/size: an installer of the same five files doing what the setup program
; does (the files into Program Files, desktop and Start-menu links, the uninstall entry, an uninstaller,
; the application started at the end), in NSIS's plain look, compressed with zlib file by file.
; makensis runs it in the folder holding the five inflated payload entries.
Unicode true
SetCompressor zlib
Name "Nimbara"
OutFile "nsis-setup.exe"
InstallDir "$PROGRAMFILES\Nimbara"
RequestExecutionLevel admin

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nimbara"

Section
  SetOutPath "$INSTDIR"
  File "Korvane.exe"
  File "Korvane.ico"
  File "uninstall.ico"
  File "ie.ico"
  File "Nimbara.url"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$DESKTOP\Nimbara.lnk" "$INSTDIR\Korvane.exe" "" "$INSTDIR\Korvane.ico"
  CreateDirectory "$SMPROGRAMS\Nimbara"
  CreateShortcut "$SMPROGRAMS\Nimbara\Nimbara.lnk" "$INSTDIR\Korvane.exe" "" "$INSTDIR\Korvane.ico"
  CreateShortcut "$SMPROGRAMS\Nimbara\Uninstall Nimbara.lnk" "$INSTDIR\uninstall.exe" "" "$INSTDIR\uninstall.ico"
  CreateShortcut "$SMPROGRAMS\Nimbara\Nimbara home page.lnk" "$INSTDIR\Nimbara.url" "" "$INSTDIR\ie.ico"
  WriteRegExpandStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Nimbara"
  WriteRegExpandStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Korvane.ico"
  WriteRegExpandStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  MessageBox MB_OK|MB_ICONEXCLAMATION "Installed."
  Exec '"$INSTDIR\Korvane.exe"'
SectionEnd

Section "Uninstall"
  Delete "$DESKTOP\Nimbara.lnk"
  RMDir /r "$SMPROGRAMS\Nimbara"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
