// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// In a browser the game's files live in memory and vanish with the page, so the
// folder of the record is kept in the browser's IndexedDB: it is read from there
// before the game starts, and written back after every save.

// Where Qt's standard paths put the game's data in a browser, whose home is
// /home/web_user.
const smistanumiRecordFolder = '/home/web_user/.local/share/smistanumi';

// The browser's database is opened while the program's code is still coming: on a
// first visit the browser makes it then, which takes long on a slow disk. The files
// are read from it only once the program has come, below.
Module.preInit = [].concat(Module.preInit || [], () => {
    // Where the browser refuses, the read below says so.
    IDBFS.getDB(smistanumiRecordFolder, () => {});
});

Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdirTree(smistanumiRecordFolder);
    FS.mount(IDBFS, {}, smistanumiRecordFolder);
    addRunDependency('smistanumi-record');
    FS.syncfs(true, error => {
        // Without IndexedDB (some private windows) the record lasts as long as the page.
        if (error)
            console.warn('Smistanumi: il record non si può leggere dal browser:', error);
        removeRunDependency('smistanumi-record');
    });
});

// What the browser's storage says when it will not keep the record: 'full' when the
// site's room is used up, 'refused' when the browser lets the site keep nothing
// (its data blocked, or no IndexedDB at all), else the browser's own words.
const smistanumiStorageFailure = error => {
    if (error.name === 'QuotaExceededError')
        return 'full';
    if (['SecurityError', 'NotAllowedError', 'InvalidAccessError'].includes(error.name)
        || /denied|permission|not allowed/i.test(error.message ?? ''))
        return 'refused';
    return `${error.name ?? 'Error'}: ${error.message ?? error}`;
};

// Once a record is kept, the site asks the browser to keep its data until the player
// clears it: otherwise a browser may drop it when short of room (Chromium, Firefox)
// or after seven days without a visit (Safari, unless the game is on the home
// screen). Asked once a page; the answer is kept for whoever wants to know it. A
// browser without the question (WebKitGTK) keeps the data as it does.
const smistanumiAskToKeepData = () => {
    globalThis.smistanumiDataKept ??= navigator.storage?.persist?.().catch(() => false);
};

// Called once a save has put both files in place; answers the program with
// Module.smistanumiRecordKept(keeping, failure), an empty failure when the browser
// has the pair. Both files go in one IndexedDB transaction, whole as saved, whatever
// the stored ones hold: the browser commits the pair or keeps the old one, and
// another tab's save, or a tab closed on its way, never leaves half of each.
// (IDBFS's own syncfs writes only the files whose time differs from the stored
// ones', so a save in another tab within the same tick of the clock was lost.)
Module.smistanumiKeepRecord = (pointsPath, namePath, keeping) => {
    let answered = false;
    const answer = failure => {
        if (answered)
            return;
        answered = true;
        if (failure)
            console.warn('Smistanumi: il record non si può salvare nel browser:', failure);
        Module.smistanumiRecordKept(keeping, failure);
    };
    const failed = error =>
        answer(error ? smistanumiStorageFailure(error) : 'AbortError: transaction aborted');
    if (!IDBFS.indexedDB())
        return answer('refused');
    IDBFS.getDB(smistanumiRecordFolder, (error, db) => {
        if (error)
            return failed(error);
        let transaction;
        try {
            transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            transaction.oncomplete = () => {
                answer('');
                smistanumiAskToKeepData();
            };
            transaction.onabort = () => failed(transaction.error);
            for (const path of [pointsPath, namePath]) {
                IDBFS.loadLocalEntry(path, (error, entry) => {
                    if (error)
                        throw error;
                    store.put(entry, path);
                });
            }
        } catch (error) {
            failed(error);
            try {
                transaction?.abort();
            } catch {
                // Finished already: nothing of it was committed.
            }
        }
    });
};
