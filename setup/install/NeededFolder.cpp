/*
 * Resolves a shell folder that an action needs, and raises MissingFolderError naming that folder
 * when the shell gives no path.
 */
#include "NeededFolder.h"
#include "Texts.h"

std::string NeededShellFolder(int FolderId) {
  std::string folder = GetShellFolder(FolderId);
  if (!folder.empty()) return folder;
  std::string name;
  switch (FolderId) {
    case CSIDL_DESKTOP:
      name = texts::DesktopFolderName;
      break;
    case CSIDL_STARTMENU:
      name = texts::StartMenuFolderName;
      break;
    case CSIDL_PROGRAM_FILES:
      name = texts::ProgramFilesFolderName;
      break;
    default:
      // Any other id is named by its number: 5 gives "CSIDL 5".
      name = "CSIDL " + std::to_string(FolderId);
      break;
  }
  throw MissingFolderError(texts::MissingFolderText + name);
}
