// The texture list that the import of the older file base reads from a
// materials XML file ("Materials.xml" of the settings folder):
//
//   <Materials><List>
//     <anything><Name>Дуб</Name><UseColor>0</UseColor><Color>255</Color>
//       <Transparency/> <Reflection/> <Shiness/> <Brightness/>
//       <Texture>path of the picture</Texture> <TexRetry/> <TexStretch/>
//       <TexDx/> <TexDy/> <TexSx/> <TexSy/> <Angle/>
//     </anything> ...
//   </List></Materials>
//
// A missing value reads as false, 0 or empty; the ambient light keeps its
// default 0.5. The texture path of a material that shows its texture is
// cut to the part after the first occurrence of the texture folder; when
// the folder does not occur in it, the material shows its colour instead
// and has no path. A material without a name is "Noname".
#pragma once

#include <string>
#include <vector>

#include "stoverk/Un_ImportOldBase.h"

namespace stoverk {

// The materials of the file; none for a file that cannot be read or parsed.
std::vector<TImportTexture> LoadImportTextures(const std::string& fileName, const std::string& folderTexture);
// The same from the text of such a file.
std::vector<TImportTexture> ReadImportTextures(const std::string& xml, const std::string& folderTexture);

} // namespace stoverk
