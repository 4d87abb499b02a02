// The help box: F1 shows, in one information box titled "Brevanor", what the
// mouse and the keys do and which pattern formats are read. It is the
// window's only help, kept short enough to read at a glance.
#pragma once

#include <QString>

class QWidget;

// The box's text, in rich text: the mouse, the keys, the formats read.
QString HelpText();

// Shows the help box over window and returns once the user has closed it.
// Modal: during a run it holds the run between two generations until it
// is closed, as any message box does.
void ShowHelpBox(QWidget *window);
