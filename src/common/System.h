#pragma once
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// Files, folders, computer and user names, program version, memory, connectivity.
namespace common {

// A file that could not be opened or read.
class FileError : public std::runtime_error {
public:
    FileError(const QString& fileName, const QString& message)
        : std::runtime_error(message.toStdString()), m_fileName(fileName), m_message(message) {}
    const QString& fileName() const { return m_fileName; }
    const QString& message() const { return m_message; }

private:
    QString m_fileName;
    QString m_message;
};

// The user's application-data folder without a trailing separator; empty when unknown.
QString AppDataFolder();

// Host name of this computer; empty when unknown.
QString NazivRacunala();

// Login name of the user running the process; "Unknown" when it cannot be found.
QString NazivKorisnikaWindows();

// The program version as four numbers joined by "." ("1.0.0.1"); empty when unknown.
QString VerzijaPrograma();

// caption + "  v " + version + " - PC: " + computer name; empty when there is no version.
QString NazivProgramaSVerzijom(const QString& caption);

// Size of the file in bytes. Throws FileError when it cannot be opened for reading.
qint64 DohvatiVelicinuDatoteke(const QString& fileName);

// Deletes the file when it exists. Returns the error text, or an empty text on
// success or when there is no such file (folders are left alone).
QString ObrisiAkoPostoji(const QString& fileName);

// Returns freed heap memory to the system: in the background, once the window has been
// quiet for two seconds (the caller does not wait).
void OslobodiMemoriju();

// True when the system reports an internet connection.
bool ImaInterneta();

}  // namespace common
