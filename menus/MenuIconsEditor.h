#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QMainWindow;
class QPushButton;

namespace velmora {

class ctxHookMenu;
class pagBitmaps;

// The menu icons page as a program of its own: the menu control of a property store file,
// attached to a form built from the form's menu design, edited on the page; OK and Apply write
// the file back whole.
class MenuIconsEditor : public QWidget {
    Q_OBJECT
public:
    // menuDesign: the form's menus (MenuDesign format), the ones the stored control belongs to.
    explicit MenuIconsEditor(const QByteArray& menuDesign, QWidget* parent = nullptr);
    ~MenuIconsEditor() override;

    // Reads the control's stored properties; false, with nothing changed, when the file cannot
    // be read or holds no property at all.
    bool open(const QString& path);
    // Hands the page's table to the control and writes the file, replacing it whole or not at
    // all; false (and said in a message box) when it cannot be written.
    bool apply();

    QString path() const { return m_path; }
    pagBitmaps* page() const { return m_page; }
    ctxHookMenu* control() const { return m_control; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdApply() const { return m_cmdApply; }

private:
    std::unique_ptr<QMainWindow> m_form;
    ctxHookMenu* m_control = nullptr;
    pagBitmaps* m_page = nullptr;
    QLabel* m_file = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdApply = nullptr;
    QString m_path;
};

} // namespace velmora
