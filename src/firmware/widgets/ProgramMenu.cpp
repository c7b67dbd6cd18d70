/*
 * Wires the main window's Program action to the programming window, after handing that window the
 * port list and the Connect button.
 */
#include "firmware/widgets/ProgramMenu.h"

#include "firmware/widgets/TProgramForm.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace qz5::firmware {

void AttachProgramMenu(const ProgramMenuControls& controls, TProgramForm& programWindow)
{
    programWindow.AttachMainWindow(&controls.port, &controls.connect);
    QObject::connect(&controls.program, &QAction::triggered, &programWindow,
                     [connected = controls.connected, &connect = controls.connect, &programWindow] {
                         // connected is copied into the handler, while the Connect button and the
                         // window are captured by reference.
                         if (connected())
                             connect.click();
                         programWindow.Program1Click();
                     });
}

}  // namespace qz5::firmware
