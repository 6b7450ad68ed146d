// The 3D document window's file side. For now: the names of its autosave
// files, kept inside the autosave folder whatever the window caption holds.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The caption reduced to one file-name component: path separators, ":"
// and control characters become "_"; empty, "." and ".." give an empty
// text (no file may be made from them).
std::string AutosaveNameComponent(const std::string& caption);

// folder + "AutoSave<uid>_<caption>", with defaultExt appended when the
// caption has no extension; empty when the caption gives no file name or the
// path would not lie inside the folder.
std::string AutosaveFileName(const std::string& folder, int32_t uid, const std::string& caption,
                             const std::string& defaultExt);

// True when the path, resolved, lies inside the folder (resolved).
bool PathInsideFolder(const std::string& folder, const std::string& path);

// Deletes an earlier autosave file, but only one inside the folder; true
// when a file was removed.
bool RemoveAutosaveFile(const std::string& folder, const std::string& path);

} // namespace orv
