// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathText.h"

#include <QDir>
#include <QFileInfo>

namespace tavolix {

QString PathText::of(const std::filesystem::path& path)
{
    // QFileInfo accepts a std::filesystem::path directly and converts the file name, so no
    // encoding is chosen here.
    return QFileInfo(path).filePath();
}

QString PathText::shown(const std::filesystem::path& path)
{
    return QDir::toNativeSeparators(of(path));
}

}  // namespace tavolix
