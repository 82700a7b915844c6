// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// In a browser the game's files live in memory and vanish with the page, so the
// folder of the record is kept in the browser's IndexedDB: it is read from there
// before the game starts, and written back after every save.

// Where Qt's standard paths put the game's data in a browser, whose home is
// /home/web_user.
const smistanumiRecordFolder = '/home/web_user/.local/share/smistanumi';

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

// Called when a save has put its files in place. The copy starts once the save is
// over, whole, and one IndexedDB transaction takes both files of the pair; a save
// made while a copy is on its way is copied after it.
const smistanumiRecordCopy = { scheduled: false, running: false, again: false };
Module.smistanumiKeepRecord = () => {
    const copy = smistanumiRecordCopy;
    if (copy.running)
        copy.again = true;
    if (copy.scheduled || copy.running)
        return;
    copy.scheduled = true;
    setTimeout(() => {
        copy.scheduled = false;
        copy.running = true;
        FS.syncfs(false, error => {
            copy.running = false;
            if (error)
                console.warn('Smistanumi: il record non si può salvare nel browser:', error);
            if (copy.again) {
                copy.again = false;
                Module.smistanumiKeepRecord();
            }
        });
    }, 0);
};
