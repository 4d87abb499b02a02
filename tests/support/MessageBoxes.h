// Every message box shown while a MessageBoxes lives, noted and closed with
// its OK button as soon as it shows.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class MessageBoxes
{
public:
    MessageBoxes()
    {
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                Titles << box->windowTitle();
                Texts << box->text();
                Icons << box->icon();
                Parents << box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            }
        });
        Poll.start();
    }

    qsizetype Shown() const { return Titles.size(); }

    QStringList Titles;
    QStringList Texts;
    QList<QMessageBox::Icon> Icons;
    QList<QWidget *> Parents;

private:
    QTimer Poll;
};
