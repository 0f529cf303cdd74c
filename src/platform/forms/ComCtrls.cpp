/*
 * Puts form controls on top of Qt's tab, slider and tree widgets. Constructors hand a new Qt
 * widget to TControl, and the casting helpers fetch it back under its real type, so a helper must
 * only be given a control built with that widget. Tab sheets join and leave a page control through
 * SetPageControl, which keeps the sheet's pointer, the page list and the Qt tabs in step. Tab
 * changes made by code are hidden from OnChange by a flag, while the track bar reports them. List
 * rows live in the tree widget itself, and their alignment and icon are worked out again whenever
 * columns or images change.
 */
#include "platform/forms/ComCtrls.h"

#include "platform/canvas/ImageList.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace plat {

namespace {
QTabWidget* tabs(const TControl* c)
{
    return static_cast<QTabWidget*>(c->Widget());
}
QSlider* slider(const TControl* c)
{
    return static_cast<QSlider*>(c->Widget());
}
QTreeWidget* tree(const TControl* c)
{
    return static_cast<QTreeWidget*>(c->Widget());
}
} // namespace

TTabSheet::TTabSheet(TComponent* AOwner)
    : TControl(AOwner, new QWidget)
{
}

// The sheet leaves while its widget still exists, because RemovePage looks the tab up by that
// widget; the base destructor deletes it afterwards.
TTabSheet::~TTabSheet()
{
    SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* control)
{
    if (control == FPageControl)
        return;
    // The old control lets go first, since RemovePage detaches the widget from its parent; done
    // after InsertPage, it would pull the page out of its new tabs.
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = control;
    if (control)
        control->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    return FPageControl ? tabs(FPageControl)->indexOf(Widget()) : -1;
}

void TTabSheet::CaptionChanged()
{
    if (FPageControl)
        tabs(FPageControl)->setTabText(PageIndex(), QString::fromStdString(Caption()));
}

TPageControl::TPageControl(TComponent* AOwner)
    : TControl(AOwner, new QTabWidget)
{
    // Qt also emits currentChanged when a first tab is added or the current one removed, so the
    // flag, not the signal, tells a user's change from one made by code.
    QObject::connect(tabs(this), &QTabWidget::currentChanged, [this](int) {
        if (!FSettingPage && OnChange)
            OnChange(this);
    });
}

TPageControl::~TPageControl()
{
    // Pages going with the widget must not report tab changes to handlers that are gone.
    QObject::disconnect(tabs(this), nullptr, nullptr, nullptr);
    for (TTabSheet* page : FPages) {
        // With the pointer cleared, a page destroyed later does not call RemovePage on a control
        // that is gone.
        page->FPageControl = nullptr;
        page->Widget()->setParent(nullptr); // each page deletes its own widget
    }
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    // Adding a tab to an empty widget makes it current and emits the signal at once, so the flag
    // must be up around the call.
    FSettingPage = true;
    tabs(this)->addTab(page->Widget(), QString::fromStdString(page->Caption()));
    FSettingPage = false;
}

void TPageControl::RemovePage(TTabSheet* page)
{
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    FSettingPage = true;
    tabs(this)->removeTab(tabs(this)->indexOf(page->Widget()));
    // removeTab only takes the tab away and leaves the widget alive.
    page->Widget()->setParent(nullptr); // the page keeps its widget until it goes itself
    FSettingPage = false;
}

int TPageControl::PageCount() const
{
    return static_cast<int>(FPages.size());
}

TTabSheet* TPageControl::Pages(int index) const
{
    // The lookup goes through the Qt widget instead of FPages[index], so the index means the tab
    // position; an index out of range finds no widget and gives nullptr.
    QWidget* w = tabs(this)->widget(index);
    for (TTabSheet* p : FPages)
        if (p->Widget() == w)
            return p;
    return nullptr;
}

int TPageControl::ActivePageIndex() const
{
    return tabs(this)->currentIndex();
}

void TPageControl::SetActivePageIndex(int index)
{
    // The signal arrives inside setCurrentIndex, so the flag can drop right after it.
    FSettingPage = true;
    tabs(this)->setCurrentIndex(index);
    FSettingPage = false;
}

TTabSheet* TPageControl::ActivePage() const
{
    return Pages(ActivePageIndex());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page)
        SetActivePageIndex(tabs(this)->indexOf(page->Widget()));
}

void TPageControl::SetTabsVisible(bool value)
{
    tabs(this)->tabBar()->setVisible(value);
    // Document mode also drops the frame around the pages, which would look odd without tabs.
    tabs(this)->setDocumentMode(!value);
}

void TPageControl::SetTabSize(int width, int height)
{
    // Both %1 marks take the width: SetTabSize(80, 20) fixes each tab at 80 pixels wide and 20
    // high.
    tabs(this)->tabBar()->setStyleSheet(
        QString("QTabBar::tab { min-width: %1px; max-width: %1px; height: %2px; }").arg(width).arg(height));
}

TTrackBar::TTrackBar(TComponent* AOwner)
    : TControl(AOwner, new QSlider(Qt::Horizontal))
{
    slider(this)->setRange(0, 10);
    slider(this)->setTickPosition(QSlider::TicksBelow);
    // Narrowing the range can move the value and so fire OnChange too: at position 8, SetMax(5)
    // moves it to 5.
    QObject::connect(slider(this), &QSlider::valueChanged, [this](int) {
        if (OnChange && !ComponentState().csLoading)
            OnChange(this);
    });
}

int TTrackBar::Min() const
{
    return slider(this)->minimum();
}
int TTrackBar::Max() const
{
    return slider(this)->maximum();
}
int TTrackBar::Position() const
{
    return slider(this)->value();
}
void TTrackBar::SetMin(int value)
{
    slider(this)->setMinimum(value);
}
void TTrackBar::SetMax(int value)
{
    slider(this)->setMaximum(value);
}
void TTrackBar::SetPosition(int value)
{
    slider(this)->setValue(value);
}
void TTrackBar::SetFrequency(int value)
{
    slider(this)->setTickInterval(value);
}

TListView::TListView(TComponent* AOwner)
    : TControl(AOwner, new QTreeWidget)
{
    tree(this)->setRootIsDecorated(false);
    tree(this)->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(tree(this), &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem*, int) {
        if (OnDblClick)
            OnDblClick(this);
    });
}

namespace {
Qt::Alignment qtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

void TListView::SetColumns(const std::vector<TListColumn>& columns)
{
    // The columns are kept because rows added later take their alignment from them in
    // ShowItemLook.
    FColumns = columns;
    QStringList labels;
    for (const TListColumn& c : columns)
        labels << QString::fromStdString(c.Caption);
    tree(this)->setColumnCount(static_cast<int>(columns.size()));
    tree(this)->setHeaderLabels(labels);
    QTreeWidgetItem* header = tree(this)->headerItem();
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        tree(this)->setColumnWidth(column, columns[i].Width);
        header->setTextAlignment(column, qtAlignment(columns[i].Alignment));
    }
    // Only the last column's AutoSize counts; the empty check guards back().
    tree(this)->header()->setStretchLastSection(!columns.empty() && columns.back().AutoSize);
    for (int i = 0; i < ItemCount(); ++i)
        ShowItemLook(i);
}

int TListView::AddItem(const std::string& caption, const std::vector<std::string>& subItems, int imageIndex)
{
    auto* item = new QTreeWidgetItem(tree(this));
    item->setText(0, QString::fromStdString(caption));
    // Column 0 holds the caption, so subItems[0] goes to column 1; SubItem makes the same shift
    // when reading.
    for (size_t i = 0; i < subItems.size(); ++i)
        item->setText(static_cast<int>(i) + 1, QString::fromStdString(subItems[i]));
    // Stored before ShowItemLook, which reads it back through ImageIndex to choose the icon.
    item->setData(0, Qt::UserRole, imageIndex);
    const int index = tree(this)->indexOfTopLevelItem(item);
    ShowItemLook(index);
    return index;
}

void TListView::SetSmallImages(TCustomImageList* images)
{
    FSmallImages = images;
    // Without a list the icon size stays as it was, but the loop below still clears the rows'
    // icons.
    if (images)
        tree(this)->setIconSize(QSize(images->Width(), images->Height()));
    for (int i = 0; i < ItemCount(); ++i)
        ShowItemLook(i);
}

void TListView::ShowItemLook(int index)
{
    QTreeWidgetItem* item = tree(this)->topLevelItem(index);
    if (!item)
        return;
    for (size_t i = 0; i < FColumns.size(); ++i)
        item->setTextAlignment(static_cast<int>(i), qtAlignment(FColumns[i].Alignment));
    const QImage* picture = FSmallImages ? FSmallImages->Picture(ImageIndex(index)) : nullptr;
    // An empty icon is set on purpose when there is no picture, so one shown earlier disappears.
    item->setIcon(0, picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon());
}

void TListView::Clear()
{
    tree(this)->clear();
}
int TListView::ItemCount() const
{
    return tree(this)->topLevelItemCount();
}

std::string TListView::ItemCaption(int index) const
{
    QTreeWidgetItem* item = tree(this)->topLevelItem(index);
    return item ? item->text(0).toStdString() : std::string();
}

std::string TListView::SubItem(int index, int subIndex) const
{
    QTreeWidgetItem* item = tree(this)->topLevelItem(index);
    return item ? item->text(subIndex + 1).toStdString() : std::string();
}

int TListView::ImageIndex(int index) const
{
    QTreeWidgetItem* item = tree(this)->topLevelItem(index);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

int TListView::SelectedIndex() const
{
    // Qt can keep a current item that is not selected, so both are checked before a row counts as
    // selected.
    QTreeWidgetItem* item = tree(this)->currentItem();
    return item && item->isSelected() ? tree(this)->indexOfTopLevelItem(item) : -1;
}

void TListView::SetSelectedIndex(int index)
{
    QTreeWidgetItem* item = tree(this)->topLevelItem(index);
    // An index with no row gives a null item, which leaves no current item, and SelectedIndex then
    // answers -1.
    tree(this)->setCurrentItem(item);
}

} // namespace plat
