#pragma once

#include <QString>

// The per-user folders in which a document's pages are rendered. On Windows
// they lie in the temporary-files folder; elsewhere /tmp is shared by every
// user, so they go to the per-user cache folder, readable by the owner only.
namespace workspace {

// The folder that holds the three workspace folders, created when missing.
QString root();

QString mainFolder();   // root + "/Quillon", kept empty
QString uploadFolder(); // root + "/QuillonUpload", kept empty
QString pageFolder();   // root + "/QuillonCut", the open document's pages

// The crop-box file of "Cut and Save": root + "/box.txt". Not the working
// directory, which for an editor started from the menu is the home folder.
QString cropBoxPath();

// Creates the folder (and root) when missing, owner-only on Unix.
bool ensureFolder(const QString &folder);

// "text_pg_0001.png" and "text_pg_0001.htm" for page 1, in the page folder.
QString pageImagePath(int page);
QString pageTextPath(int page);
// The converter's 85 x 85 picture of page 1 for the thumbnail strip:
// "thumbnails/text_pg_0001.png" in the page folder.
QString pageThumbnailPath(int page);

// A document shows at most this many pages.
constexpr int maxPages = 1999;

} // namespace workspace
