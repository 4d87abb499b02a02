#include "app/HelpBox.h"

#include <QMessageBox>
#include <QWidget>

namespace {

struct HelpRow {
    const char *What; // a key, or what the mouse does
    const char *Does;
};

constexpr HelpRow MouseRows[] = {
    {"Press on a cell", "toggles it, with any button, also while generations run"},
    {"Drag", "from a dead cell draws live cells, from a live cell erases"},
    {"Drop", "a pattern file or a text on the board loads it"},
};

constexpr HelpRow KeyRows[] = {
    {"Ctrl+V", "loads the clipboard's pattern (in the text box: pastes text)"},
    {"Ctrl+C", "copies the board as RLE (in a text box: copies its text)"},
    {"Ctrl+O", "opens a pattern file"},
    {"Ctrl+S", "saves the board: RLE, or plaintext for a name ending .cells"},
    {"Ctrl+G", "opens the pattern gallery: type a name, Return loads it"},
    {"Ctrl+Z", "undoes the last change (in the text box: the typing)"},
    {"Ctrl+Shift+Z, Ctrl+Y", "redoes it"},
    {"Escape", "stops a run"},
    {"Ctrl+I", "shows or hides statistics (also in the counter's menu)"},
    {"Ctrl+S in statistics", "saves the population of each generation as CSV"},
    {"Stop when settled", "stops at the first generation equal to an earlier one"},
    {"Return, Enter", "clicks the focused button; in the text box, converts it"},
    {"Space", "clicks the focused button"},
    {"Tab, Shift+Tab", "move between the controls"},
    {"Arrows, Page Up, Page Down", "on the slider: set the pause after each generation"},
    {"F1", "shows this help"},
    {"Ctrl+Shift+V", "holds the clipboard's pattern to place on the board where pressed"},
    {"R, Shift+R, M, F, Escape", "holding a pattern: turn, turn back, mirror, flip, let go"},
    {"Ctrl+Shift+C, Ctrl+Shift+S", "copy a picture (.png on Ctrl+S); save what follows as a GIF"},
};

// Rows of one two-column table under a heading row, so that both lists
// line up. Each row keeps to one line: the box is then wide rather than
// high, and fits a short screen (1366 x 768 at a scale of 1.5).
QString Rows(const QString &heading, const HelpRow *rows, std::size_t count)
{
    QString html = QStringLiteral("<tr><td colspan=\"2\"><br><b>%1</b></td></tr>").arg(heading);
    for (std::size_t i = 0; i < count; ++i)
        html += QStringLiteral("<tr><td style=\"white-space:nowrap\">%1&nbsp;&nbsp;&nbsp;</td><td style=\"white-space:nowrap\">%2</td></tr>")
                    .arg(QString::fromUtf8(rows[i].What).toHtmlEscaped(),
                         QString::fromUtf8(rows[i].Does).toHtmlEscaped());
    return html;
}

} // namespace

QString HelpText()
{
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">")
        + Rows(QStringLiteral("Mouse"), MouseRows, std::size(MouseRows))
        + Rows(QStringLiteral("Keys"), KeyRows, std::size(KeyRows))
        + QStringLiteral("</table>"
                         "<p><b>Pattern formats read</b><br>"
                         "RLE (.rle), plaintext (.cells), Life 1.06 and Life 1.05 (.lif, .life), "
                         "and any of them compressed with gzip (.gz); at most 1 MiB of text.</p>");
}

void ShowHelpBox(QWidget *window)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Brevanor"), HelpText(), QMessageBox::Ok, window);
    box.setTextFormat(Qt::RichText);
    box.exec();
}
