#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

// A server on 127.0.0.1 that plays one connection by a script, for the dialogues that no real
// server has on demand: refusals at chosen steps, replies in the middle of the data, stalls. It
// reads slowly on purpose (a small receive buffer), so that a client that sends much fills the
// line quickly once the script stops reading.
//
// Steps, each a line of text:
//   "220 hola"       says the line (CR LF added); a reply of several lines is several steps
//   "<"              reads one command line
//   "<data"          reads the message data up to its final dot
//   "<some"          reads 64 KB of the message data, kept as "(some)", and goes on
//   "stall 2500"     reads nothing for that many milliseconds, then reads to the end
//   "wait 500"       waits that many milliseconds
//   "close"          closes the connection
// After the last step, what the client still sends is read and kept, until it hangs up.
class ScriptedServer {
public:
    explicit ScriptedServer(QList<QByteArray> script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return port_; }

    // Waits until the script has ended and the client has hung up (or 20 s have passed), then
    // gives every command line the client sent, and "(data)" where it sent a whole message.
    QStringList heard();
    // Whether the client closed the connection (after the script, or during a stall).
    bool clientHungUp();
    // Whether the client has connected, or sent that line, yet; neither waits.
    bool connected() const { return connected_; }
    bool hasHeard(const QString& line);

private:
    void play();
    bool receiveMore();
    bool readLine(QByteArray& line);
    bool readData();
    bool readSome(qsizetype bytes);
    void readToTheEnd(bool keepLines);
    bool waitReadable();
    void record(const QString& line);

    QList<QByteArray> script_;
    int listener_ = -1;
    int connection_ = -1;
    int stop_ = -1; // an eventfd that ends every wait of the script at once
    int port_ = 0;
    QByteArray pending_;
    std::mutex mutex_;
    QStringList heard_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> ended_{false};
    std::thread thread_;
};
