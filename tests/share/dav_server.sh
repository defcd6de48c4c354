#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A WebDAV server of its own on the loopback, for the share's tests:
#   dav_server.sh apache DIR [SITE]   Debian's Apache httpd with mod_dav
#   dav_server.sh rclone DIR          rclone serve webdav
#   dav_server.sh stop DIR            stops it, once Apache has logged the requests
#                                     under way (it may be started again)
# DIR holds its configuration, logs and folders; the port is in DIR/port
# (kept, so that a server started again listens where it did). Two users:
# "device" (password "device-pw") may only write into /records/, "teacher"
# ("teacher-pw") may read it. Apache also serves:
#   /open/     a folder that asks for no password
#   /full/     a folder whose PUT answers 507, as a full disk makes mod_dav_fs do
#   /portal/   a captive portal's login page, 200 to any request
#   /kalvo/    SITE (the page), when given: the site and the records on one server
{
set -eu
kind=$1
dir=$(cd "$2" && pwd)
site=${3:-}

port() {
  [ -s "$dir/port" ] || python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' > "$dir/port"
  cat "$dir/port"
}

# Tries COMMAND up to 100 times, PAUSE seconds apart, until it succeeds.
retry() {
  pause=$1
  shift
  for _ in $(seq 1 100); do
    if "$@"; then return 0; fi
    sleep "$pause"
  done
  return 1
}

listening() {
  python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 0.2)" "$1" 2>/dev/null
}

gone() {
  ! kill -0 "$1" 2>/dev/null
}

wait_for() {
  retry 0.1 listening "$1" && return 0
  echo "dav_server.sh: $kind did not start on port $1" >&2
  cat "$dir"/*.log >&2 || true
  exit 1
}

case "$kind" in
stop)
  if [ -s "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    # Apache stops gracefully: the requests under way end first, and their
    # lines are logged (it writes a request's line only after the reply).
    signal=TERM
    [ -f "$dir/httpd.conf" ] && signal=WINCH
    kill -s "$signal" "$pid" 2>/dev/null || true
    retry 0.1 gone "$pid" || true
    rm -f "$dir/pid"
  fi
  exit 0 ;;
apache)
  p=$(port)
  mkdir -p "$dir/records" "$dir/open" "$dir/full" "$dir/lock" "$dir/cgi"
  if [ ! -s "$dir/users" ]; then
    htpasswd -cbB "$dir/users" device device-pw 2>/dev/null
    htpasswd -bB "$dir/users" teacher teacher-pw 2>/dev/null
  fi
  cat > "$dir/cgi/portal" <<'PORTAL'
#!/bin/sh
cat > /dev/null
printf 'Status: 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n'
printf '<!DOCTYPE html><html><body><h1>Welcome to the school network</h1><form>Log in first</form></body></html>\n'
PORTAL
  chmod 755 "$dir/cgi/portal"
  # Only the modules the folders below use.
  load_modules=$(for m in mpm_event authn_core authn_file authz_core authz_user auth_basic alias \
    mime rewrite cgid dav dav_fs; do
    echo "LoadModule ${m}_module /usr/lib/apache2/modules/mod_$m.so"
  done)
  site_alias=""
  [ -n "$site" ] && site_alias="Alias /kalvo $site
<Directory $site>
  Require all granted
</Directory>"
  cat > "$dir/httpd.conf" <<CONF
ServerRoot $dir
ServerName localhost
Listen 127.0.0.1:$p
PidFile $dir/pid
GracefulShutdownTimeout 5
ErrorLog $dir/error.log
LogLevel warn
LogFormat "%u %m %U %>s %I %O %D" kalvo
CustomLog $dir/access.log kalvo
User www-data
Group www-data
$load_modules
TypesConfig /etc/mime.types
AddType text/tab-separated-values .tsv
AddType text/javascript .js
AddType application/wasm .wasm
StartServers 1
ServerLimit 2
ThreadsPerChild 16
MaxRequestWorkers 32
ScriptSock $dir/cgid.sock
DavLockDB $dir/lock/DavLock
<Directory />
  AllowOverride None
  Require all denied
</Directory>
Alias /records $dir/records
<Directory $dir/records>
  Dav On
  AuthType Basic
  AuthName "KALVO records"
  AuthBasicProvider file
  AuthUserFile $dir/users
  <Limit PUT MKCOL>
    Require user device teacher
  </Limit>
  <Limit GET HEAD OPTIONS PROPFIND>
    Require user teacher
  </Limit>
  <LimitExcept GET HEAD OPTIONS PROPFIND PUT MKCOL>
    Require all denied
  </LimitExcept>
</Directory>
Alias /open $dir/open
<Directory $dir/open>
  Dav On
  Require all granted
</Directory>
Alias /full $dir/full
<Directory $dir/full>
  Dav On
  Require all granted
  RewriteEngine On
  RewriteCond %{REQUEST_METHOD} =PUT
  RewriteRule ^ - [R=507]
</Directory>
ScriptAliasMatch ^/portal/ $dir/cgi/portal
<Directory $dir/cgi>
  Require all granted
</Directory>
$site_alias
CONF
  if [ "$(id -u)" -eq 0 ]; then
    # Apache serves as www-data: its folders are that user's, and the
    # folders above them must let it through.
    chmod 755 "$dir"
    chown -R www-data:www-data "$dir/records" "$dir/open" "$dir/full" "$dir/lock"
  fi
  /usr/sbin/apache2 -f "$dir/httpd.conf" -k start
  wait_for "$p"
  ;;
rclone)
  p=$(port)
  mkdir -p "$dir/records"
  rclone serve webdav "$dir/records" --addr "127.0.0.1:$p" --user teacher --pass teacher-pw \
    --config /dev/null --log-file "$dir/rclone.log" > /dev/null 2>&1 &
  echo $! > "$dir/pid"
  wait_for "$p"
  ;;
*)
  echo "usage: dav_server.sh apache|rclone|stop DIR [SITE]" >&2
  exit 2 ;;
esac
echo "$p"
}
