#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::mail {

// A folder of messages in the Maildir layout (tmp/, new/, cur/), one file a message, that any
// Maildir reader lists. A message is written whole into tmp/ and only then moved into cur/, so
// a reader never sees half of one.
class Maildir {
public:
    explicit Maildir(QString root);

    const QString& root() const { return root_; }

    // One message being written into tmp/; moved into cur/ by commit(), removed if never
    // committed.
    class Delivery {
    public:
        Delivery(Delivery&& other) noexcept;
        Delivery& operator=(Delivery&&) = delete;
        ~Delivery();

        // false once a write has failed; later writes do nothing.
        bool write(const char* data, qint64 size);
        // For writers that write to a descriptor themselves.
        int descriptor() const { return fd_; }
        // The message's file in cur/, with the flags given ("S" for seen); throws MailError
        // when it cannot be written.
        QString commit(const QString& flags);

    private:
        friend class Maildir;
        Delivery(QString root, QString uniqueName, int fd);

        QString root_;
        QString uniqueName_;
        int fd_ = -1;
        bool failed_ = false;
        int error_ = 0;
    };

    // Makes the folder (private to the user) when it is not there; throws MailError.
    Delivery begin() const;

    // The same for a message held whole.
    QString store(const QByteArray& message, const QString& flags) const;

    // The files of cur/ and new/, oldest first.
    QStringList messages() const;

private:
    QString root_;
};

} // namespace velmora::mail
