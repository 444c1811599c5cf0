// Precompiled header of the libraries built on Qt (and of the tests): the standard library headers
// and the Qt headers most of their sources include. Nothing of the project itself belongs here.
#pragma once

#include "pch_std.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
