// The program's icon and the toolbar images: icons of the desktop's theme where it has them,
// otherwise pictures of our own.
#pragma once

#include <QIcon>

namespace tevra::ui {

enum class ToolImage { Open, Save, About };

QIcon ToolIcon(ToolImage image);
QIcon AppIcon();

}  // namespace tevra::ui
