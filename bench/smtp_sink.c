/* A minimal SMTP peer on 127.0.0.1 for measuring mail clients: one session at a time, every
 * command answered positively, message data read as fast as it comes and thrown away. Prints
 * "PORT <n>" once it listens; runs until it is killed. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

enum { BUFFER_SIZE = 1 << 20 };

/* Shared by commands and message data and overwritten by each read, so whatever spans two reads
   lives in session()'s own variables. */
static char buffer[BUFFER_SIZE];

static int reply(int client, const char* text)
{
    size_t left = strlen(text);
    while (left > 0) {
        ssize_t written = write(client, text, left);
        if (written <= 0)
            return -1;
        text += written;
        left -= (size_t)written;
    }
    return 0;
}

/* Only the first four letters count, in either case, and the order of commands is not checked. The
   result is a string literal, which session() looks at again to decide what comes next. */
static const char* answer(const char* line)
{
    if (strncasecmp(line, "EHLO", 4) == 0)
        return "250-sink\r\n250-8BITMIME\r\n250 PIPELINING\r\n";
    if (strncasecmp(line, "DATA", 4) == 0)
        return "354 go ahead\r\n";
    if (strncasecmp(line, "QUIT", 4) == 0)
        return "221 bye\r\n";
    return "250 OK\r\n";
}

/* Advances the search for CR LF "." CR LF; the data starts at the beginning of a line. */
static size_t endOfData(const char* data, size_t size, int* matched)
{
    static const char end[] = "\r\n.\r\n";
    for (size_t i = 0; i < size; ++i) {
        /* Outside a partial match only a CR matters, so memchr jumps to the next one. size + 1
           means not found, since a real end lies between 1 and size. */
        if (*matched == 0) {
            const char* cr = memchr(data + i, '\r', size - i);
            if (!cr)
                return size + 1;
            i = (size_t)(cr - data);
        }
        /* The match count outlives the call: if one read ends in CR LF "." the count is 3, and a
           next read starting with CR LF brings it to 5 and returns 2. */
        if (data[i] == end[*matched]) {
            if (++*matched == 5)
                return i + 1;
        } else {
            *matched = data[i] == '\r' ? 1 : 0;
        }
    }
    return size + 1;
}

static void session(int client)
{
    char line[1024];
    size_t lineLength = 0;
    int inData = 0;
    int matched = 0;
    if (reply(client, "220 sink ESMTP\r\n") != 0)
        return;
    for (;;) {
        ssize_t got = read(client, buffer, sizeof buffer);
        if (got <= 0)
            return;
        size_t size = (size_t)got;
        size_t at = 0;
        while (at < size) {
            if (inData) {
                size_t end = endOfData(buffer + at, size - at, &matched);
                if (end > size - at)
                    break;
                /* Bytes after the end mark are handled as commands in this same pass, as
                   pipelining clients need. */
                at += end;
                inData = 0;
                matched = 0;
                if (reply(client, "250 OK accepted\r\n") != 0)
                    return;
                continue;
            }
            char c = buffer[at++];
            /* An overlong line loses its tail, but c is still tested for the newline below, so the
               line ends where it should. */
            if (lineLength < sizeof line - 1)
                line[lineLength++] = c;
            if (c != '\n')
                continue;
            line[lineLength] = '\0';
            lineLength = 0;
            const char* text = answer(line);
            if (reply(client, text) != 0)
                return;
            if (strncmp(text, "354", 3) == 0) {
                inData = 1;
                matched = 2; /* a "." alone on the first line ends the data too */
            }
            if (strncmp(text, "221", 3) == 0)
                return;
        }
    }
}

int main(void)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address;
    /* Zeroing leaves port 0, which lets the system pick a free one; getsockname reads it back for
       the PORT line. */
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, (struct sockaddr*)&address, length) != 0 || listen(listener, 8) != 0
        || getsockname(listener, (struct sockaddr*)&address, &length) != 0) {
        perror("smtp_sink");
        return 1;
    }
    printf("PORT %d\n", ntohs(address.sin_port));
    /* Into a pipe stdout is fully buffered and the loop below never ends, so without this the
       reader would not see the port. */
    fflush(stdout);
    for (;;) {
        int client = accept(listener, NULL, NULL);
        if (client < 0)
            continue;
        session(client);
        close(client);
    }
}
