// The population curve of a series: live cells against the generation, on
// axes labelled in round numbers, with the value under the pointer.
//
// The whole series fits the width: where a column of pixels stands for
// several generations, it is drawn from their fewest to their most live
// cells. The curve reads the series when it paints and holds nothing of it.
#pragma once

#include <QWidget>

#include <cstdint>

class BoardSeries;

class PopulationCurve : public QWidget
{
    Q_OBJECT

public:
    PopulationCurve(const BoardSeries &series, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {480, 220}; }
    QSize minimumSizeHint() const override { return {240, 120}; }

    // The text shown for the pointer's place, empty while it is off the
    // curve.
    QString pointerText() const;

    // A round step (1, 2 or 5 times a power of ten) that cuts span into at
    // most ticks parts.
    static std::int64_t RoundStep(std::int64_t span, int ticks);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Where the curve is drawn, inside the axes' labels.
    QRect plotArea() const;
    // The boards that column (0 <= column < plot width) stands for.
    std::pair<std::int64_t, std::int64_t> boardsOf(int column, int width) const;

    const BoardSeries &Series;
    int PointerX = -1;
};
