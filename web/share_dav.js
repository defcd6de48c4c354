// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A WebDAV client (RFC 4918) of the few requests the share needs, through
// fetch(): PUT a whole file, MKCOL a folder, PROPFIND a folder one level
// down, GET a file unless its ETag is still the one kept. Every request has
// a time limit, so no server keeps the page waiting for good. What comes
// back is sorted into the faults the share tells apart.

export const Fault = Object.freeze({
  none: 'none',
  unreachable: 'unreachable', // no network, no server: try later
  timeout: 'timeout', // a slow server: try later
  unauthorized: 'unauthorized', // 401: stop until the settings change
  forbidden: 'forbidden', // 403
  full: 'full', // 507
  tooLarge: 'tooLarge', // 413
  noFolder: 'noFolder', // 404, 409
  notDav: 'notDav', // a captive portal's page, a redirect
  server: 'server', // any other answer
});

const kTimeoutMs = 30000;

// The address of a class folder: https, or http on this device itself.
export function checkAddress(text) {
  let url;
  try {
    url = new URL(text);
  } catch (e) {
    return { error: 'notAnAddress' };
  }
  if (url.username || url.password) return { error: 'noUserInAddress' };
  const local = ['localhost', '[::1]'].includes(url.hostname) || /^127\./.test(url.hostname);
  if (url.protocol !== 'https:' && !(url.protocol === 'http:' && local)) return { error: 'httpsOnly' };
  if (url.search || url.hash) return { error: 'notAnAddress' };
  const folder = url.origin + url.pathname.replace(/\/?$/, '/');
  return { folder };
}

function basic(user, password) {
  const bytes = new TextEncoder().encode(`${user}:${password}`);
  return 'Basic ' + btoa(String.fromCharCode(...bytes));
}

export class Dav {
  // settings: { folder, user, password }
  constructor(settings) {
    this.settings = settings;
    this.sent = 0;
    this.received = 0;
  }

  async request(method, url, { body = null, headers = {} } = {}) {
    const h = { ...headers };
    const { user, password } = this.settings;
    if (user || password) h.Authorization = basic(user || '', password || '');
    // Asks servers that know it (Nextcloud) for no password dialog of the browser's own.
    h['X-Requested-With'] = 'XMLHttpRequest';
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), kTimeoutMs);
    try {
      const response = await fetch(url, {
        method,
        body,
        headers: h,
        signal: abort.signal,
        cache: 'no-store',
        credentials: 'omit',
        redirect: 'manual',
      });
      const text = await response.text();
      if (body) this.sent += new TextEncoder().encode(body).length;
      this.received += text.length;
      return {
        status: response.status,
        type: response.type,
        text,
        etag: response.headers.get('ETag') || '',
        contentType: response.headers.get('Content-Type') || '',
      };
    } catch (e) {
      return { status: 0, error: abort.signal.aborted ? 'timeout' : (e && e.message) || String(e) };
    } finally {
      clearTimeout(timer);
    }
  }

  put(url, text) {
    return this.request('PUT', url, {
      body: text,
      headers: { 'Content-Type': 'text/tab-separated-values; charset=utf-8' },
    });
  }
  mkcol(url) {
    return this.request('MKCOL', url);
  }
  propfind(url) {
    const body =
      '<?xml version="1.0" encoding="utf-8"?>\n' +
      '<D:propfind xmlns:D="DAV:"><D:prop><D:resourcetype/><D:getetag/></D:prop></D:propfind>\n';
    return this.request('PROPFIND', url, {
      body,
      headers: { Depth: '1', 'Content-Type': 'application/xml; charset=utf-8' },
    });
  }
  get(url, etag) {
    return this.request('GET', url, { headers: etag ? { 'If-None-Match': etag } : {} });
  }
}

const isHtml = (r) => /html/i.test(r.contentType) || /<html/i.test(r.text || '');

export function faultOf(method, r) {
  if (r.status === 0 && r.type === 'opaqueredirect') return Fault.notDav;
  if (r.status === 0) return r.error === 'timeout' ? Fault.timeout : Fault.unreachable;
  const s = r.status;
  if (s === 401) return Fault.unauthorized;
  if (s === 403) return Fault.forbidden;
  if (s === 507) return Fault.full;
  if (s === 413) return Fault.tooLarge;
  if (s === 404 || s === 409) return Fault.noFolder;
  if (s >= 300 && s < 400 && s !== 304) return Fault.notDav;
  if (method === 'PROPFIND') {
    if (s === 207) return /multistatus/.test(r.text) ? Fault.none : Fault.notDav;
    return s >= 200 && s < 300 ? Fault.notDav : Fault.server;
  }
  if (method === 'MKCOL' && s === 405) return Fault.none; // there already
  if (method === 'GET' && s === 304) return Fault.none;
  if (s === 201 || s === 204) return Fault.none;
  if (s >= 200 && s < 300) return isHtml(r) ? Fault.notDav : Fault.none;
  return Fault.server;
}

// The folder's entries of a PROPFIND's answer, [{ name, folder, etag }],
// the folder itself left out; null when the answer is no multistatus.
export function entriesOf(xml, folderUrl) {
  const doc = new DOMParser().parseFromString(xml, 'application/xml');
  if (doc.getElementsByTagNameNS('DAV:', 'multistatus').length === 0) return null;
  const folder = decodeURIComponent(new URL(folderUrl).pathname.replace(/\/?$/, '/'));
  const out = [];
  for (const response of doc.getElementsByTagNameNS('DAV:', 'response')) {
    const href = response.getElementsByTagNameNS('DAV:', 'href')[0];
    if (!href) continue;
    let path;
    try {
      path = decodeURIComponent(new URL(href.textContent.trim(), folderUrl).pathname);
    } catch (e) {
      continue;
    }
    const isFolder = response.getElementsByTagNameNS('DAV:', 'collection').length > 0 || path.endsWith('/');
    path = path.replace(/\/$/, '');
    if (!path.startsWith(folder)) continue;
    const name = path.slice(folder.length);
    if (name === '' || name.includes('/') || name.startsWith('.')) continue;
    let etag = '';
    for (const e of response.getElementsByTagNameNS('DAV:', 'getetag'))
      if (e.textContent.trim()) etag = e.textContent.trim();
    out.push({ name, folder: isFolder, etag });
  }
  return out;
}
