#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace qz5::common {

// The one lookup of a control by its objectName, for code that is driven by a table of names.
// A name that the window's forms do not hold is a fault of the program, not of the user: it stops
// the program in every build, so a test that builds the window finds it at once.
template <typename T>
T* FindControl(const QObject& root, const char* name)
{
    T* control = root.findChild<T*>(QLatin1String(name));
    if (!control)
        qFatal("The window has no control named %s of the expected kind", name);
    return control;
}

}  // namespace qz5::common
