#pragma once
// Small input files for the desktop tests and the screenshots, and the tests' ways to reach a
// window's controls.

#include "app/desktop/SkinDialog.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QString>
#include <QTest>

// The control of the given number in the window.
template <class T>
T *Control(QWidget &window, int id)
{
    return window.findChild<T *>(ControlName(id));
}

inline void Click(QWidget &window, int id)
{
    QTest::mouseClick(Control<QAbstractButton>(window, id), Qt::LeftButton);
}

// The file's bytes; empty when it cannot be read.
QByteArray Contents(const QString &path);

// A PDF of `pages` pages, each with one line of text naming its page; returns the path.
QString WriteTextPdf(const QString &path, int pages, const QString &line = "Page %1 of the report");
// A page with a line of text and a small picture; returns the path.
QString WritePicturePdf(const QString &path);
// A page with a line of text over a grid of 4 rows and 3 columns drawn with rules, a word in
// each cell; returns the path.
QString WriteTablePdf(const QString &path);
// A short letter (RTF text) that the office opens as a Word document; returns the path.
QString WriteLetter(const QString &path, const QString &text = "Dear reader, the office tab works.");
