#pragma once

#include <QString>

class QTime;

namespace velmora {

class Form1;

// "Enviar", from the toolbar, the file menu or Ctrl+Intro: the message last sent, unchanged
// since, goes again only when the user says so; a send that ends well is told in the status
// strip, with the number of recipients and the time.
void sendMessage(Form1& form);

// "Mensaje enviado a 3 destinatarios a las 16:05".
QString sentLine(int recipients, const QTime& at);

} // namespace velmora
