#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

class HtmlDocument;

// "Imagen de fondo": the page's background picture, a path or an address, written into the
// document's BODY as typed. It starts empty, whatever the page has now.
class FrmBackGround : public QDialog {
    Q_OBJECT
public:
    FrmBackGround(QWidget* owner, HtmlDocument* document);

    QLineEdit* Text1() const { return m_text1; }
    QPushButton* BtnExaminar() const { return m_btnExaminar; }
    QPushButton* Command3() const { return m_command3; }
    QPushButton* Command2() const { return m_command2; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnExaminar_Click();
    void Command3_Click();

    HtmlDocument* m_document;
    QLineEdit* m_text1;
    QPushButton* m_btnExaminar;
    QPushButton* m_command3;
    QPushButton* m_command2;
};

} // namespace velmora
