// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The storage's state, on the page and in the corner: a notice while
// answers are not being kept, and whether the browser keeps the records
// for good.
import { $, tell } from './dom.js';
import { fit } from './layout.js';
import { watch } from './store.js';
import { say } from './words.js';

function showStorage({ failure, persisted }) {
  $('record-notice').hidden = failure === null;
  // The notice's line takes room from the screen.
  if (document.body.dataset.state !== 'loading') fit();
  const notice = $('corner-notice');
  notice.hidden = failure === null;
  const why = failure && (failure.name === 'QuotaExceededError' ? say('storageFull') : failure.message || failure.name);
  notice.textContent = failure ? say('notKeptCorner', why) : '';
  tell('corner-persist', persisted === true ? say('persisted') : persisted === false ? say('notPersisted') : '');
}

export const startStorageNotice = () => watch(showStorage);
