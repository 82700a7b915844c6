// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemErrorText.h"

#include <cerrno>

QString SystemErrorText(int error)
{
    switch (error) {
    case EPERM:
        return QStringLiteral("Operazione non permessa");
    case ENOENT:
        return QStringLiteral("File o cartella inesistente");
    case EINTR:
        return QStringLiteral("Chiamata di sistema interrotta");
    case EIO:
        return QStringLiteral("Errore di input/output");
    case ENXIO:
        return QStringLiteral("Dispositivo o indirizzo inesistente");
    case ENOMEM:
        return QStringLiteral("Memoria esaurita");
    case EACCES:
        return QStringLiteral("Permesso negato");
    case EBUSY:
        return QStringLiteral("Dispositivo o risorsa occupata");
    case EEXIST:
        return QStringLiteral("Il file esiste già");
    case EXDEV:
        return QStringLiteral("Collegamento tra dispositivi diversi non valido");
    case ENOTDIR:
        return QStringLiteral("Non è una cartella");
    case EISDIR:
        return QStringLiteral("È una cartella");
    case EINVAL:
        return QStringLiteral("Argomento non valido");
    case ENFILE:
        return QStringLiteral("Troppi file aperti nel sistema");
    case EMFILE:
        return QStringLiteral("Troppi file aperti");
    case EFBIG:
        return QStringLiteral("File troppo grande");
    case ENOSPC:
        return QStringLiteral("Spazio esaurito sul dispositivo");
    case EROFS:
        return QStringLiteral("File system in sola lettura");
    case EMLINK:
        return QStringLiteral("Troppi collegamenti");
    case ENAMETOOLONG:
        return QStringLiteral("Nome del file troppo lungo");
    case ENOTEMPTY:
        return QStringLiteral("La cartella non è vuota");
#ifdef ELOOP
    case ELOOP:
        return QStringLiteral("Troppi livelli di collegamenti simbolici");
#endif
#ifdef ETXTBSY
    case ETXTBSY:
        return QStringLiteral("File eseguibile occupato");
#endif
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Quota del disco superata");
#endif
#ifdef ESTALE
    case ESTALE:
        return QStringLiteral("Riferimento al file non più valido");
#endif
    default:
        // Rare enough that no player should meet it; the number is what a helper
        // would search for.
        return QStringLiteral("Errore di sistema %1").arg(error < 0 ? -error : error);
    }
}
