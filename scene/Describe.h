#pragma once
// A plain-text account of a scene's objects and their state, one line per object in drawing order,
// fields "key=value" separated by tabs (texts in ANSI). Read by tools and tests that inspect a
// running window; it changes nothing. Geometry x, y, w, h is the object's bounds in design units;
// client=left,top,right,bottom the pixels of the window's client area it covers at the window's DPI.
#include <string>
#include "Scene.h"

namespace scene {

std::string DescribeScene(const TvxScene& scene, const std::string& sceneName);

}  // namespace scene
