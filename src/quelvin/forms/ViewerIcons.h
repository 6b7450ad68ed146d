// The 24-pixel pictures of the viewer's main toolbar, drawn at run time.
#pragma once

#include <QIcon>
#include <string>

namespace orv::quelvin {

// The picture of a toolbar item by its action's name ("aOpen", "aViewTop",
// "VP", ...); an empty icon for a name without one.
QIcon ViewerIcon(const std::string& name);

} // namespace orv::quelvin
