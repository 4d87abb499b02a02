// The pattern collection as a list for Qt's item views: each pattern's
// name and kind as its text, a preview of its cells as its icon, and its
// name, size, description and discoverer as its tooltip.
#pragma once

#include "catalogue/PatternCatalogue.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QImage>
#include <vector>

class PatternListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // the name alone, which the filter matches
        KindRole,
        PathRole,                    // the pattern file, as a local path
        SortRole,                    // kind first, then name
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the whole list.
    void SetPatterns(std::vector<CataloguePattern> patterns);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Item {
        CataloguePattern Pattern;
        QIcon Preview;
    };
    std::vector<Item> Items;
};

// The side of a preview, in pixels.
inline constexpr int PreviewSide = 64;

// pattern's area drawn as the board draws it, live cells white on black,
// as large as fits side x side on a grey ground; a pattern that cannot be
// read shows a red cross.
QImage PatternPreview(const CataloguePattern &pattern, int side = PreviewSide);
