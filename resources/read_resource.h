#pragma once

#include <QByteArray>

// The whole of an embedded file (resource_paths.h names them); empty where there is none.
QByteArray ReadResource(const char *path);
