#pragma once

#include <QString>

// The per-user folders in which a document's pages are rendered. On Windows
// they lie in the temporary-files folder; elsewhere /tmp is shared by every
// user, so they go to the per-user cache folder, readable by the owner only.
//
// Every running editor has a workspace of its own, "editor-XXXXXXXX" below
// that folder, held by a lock file beside it for as long as the editor runs:
// a second editor started by "Open With" renders its document there, never
// over the first one's pages. A workspace whose editor has ended (its lock
// is free) is removed when the next editor claims one.
namespace workspace {

// This editor's folder that holds the three workspace folders, claimed and
// created on first use. It follows the per-user location: when that changes
// (a test's own cache folder) the old claim is let go and a new one made.
QString root();
// Lets go of this editor's workspace: its lock file goes, the folder stays
// for the next editor to remove. The next root() claims a new one. An
// editor calls it as it ends; a test before its folders go.
void release();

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
