// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestedFile.h"

#include <QDir>
#include <QStandardPaths>

namespace tavolix {

// Looks the folder up anew on each call and joins the file name to it; an absolute file name comes
// back unchanged.
QString SuggestedFile::folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString SuggestedFile::named(const QString& fileName)
{
    return QDir(folder()).filePath(fileName);
}

}  // namespace tavolix
