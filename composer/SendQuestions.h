#pragma once

#include <QObject>
#include <QString>

namespace velmora {

class Form1;
namespace mail {
struct ComposedMessage;
}

// What the user most often regrets once a message has gone, asked before it goes: an
// attachment spoken of and not attached, no subject, pictures that live on the web (which most
// mail readers do not show). Each question is an option of "&Opciones", kept in the settings
// file and on unless turned off; each one's safe answer is the default.
class SendQuestions : public QObject {
    Q_OBJECT
public:
    enum class Answer {
        GoBack,           // back to the message, nothing sent
        Send,             // as it is; web pictures, if any, go as links
        SendWithPictures, // fetch the web pictures and put them into the message
    };

    explicit SendQuestions(Form1& form);

    // writtenText is the body's own text, without quotations and links (HtmlDocument::
    // writtenText); webPictures the number of web pictures in it.
    Answer ask(const mail::ComposedMessage& message, const QString& writtenText, int webPictures) const;

private:
    bool on(int item) const;

    Form1& m_form;
};

} // namespace velmora
