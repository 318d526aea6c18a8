# Sourced by check-new-machine.sh and check-package.sh: new Debian 12 trees
# made by mmdebstrap from this machine's own package sources, entered by
# chroot with /proc, /sys, /dev and a /dev/shm of their own mounted.
# The caller sets $trees (a scratch folder); every tree made here is
# unmounted and removed when the script ends, however it ends.
made_trees=()

unmount_tree() {
  local tree=$1 point
  # Deepest first; lazily, so a process left inside cannot keep the mounts.
  for point in $(awk -v t="$tree/" 'index($2, t) == 1 { print $2 }' /proc/mounts | sort -r); do
    umount -l "$point" 2>/dev/null || true
  done
}

remove_trees() {
  local tree
  for tree in "${made_trees[@]}"; do
    unmount_tree "$tree"
    # Never remove a tree while anything is still mounted inside it.
    awk -v t="$tree/" 'index($2, t) == 1 { found = 1 } END { exit !found }' /proc/mounts || rm -rf "$tree"
  done
}
trap remove_trees EXIT
trap 'exit 130' INT TERM

# The machine's own sources: sources.list and the files of sources.list.d.
host_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && printf '%s\n' "$file"
  done
}

# new_tree NAME [PACKAGE,...]: a new Debian 12 tree $trees/NAME with what a
# newcomer starts from (make and git) plus the packages given, mounted.
new_tree() {
  local tree="$trees/$1"
  unmount_tree "$tree"
  rm -rf "$tree"
  made_trees+=("$tree")
  local sources
  mapfile -t sources < <(host_sources)
  mmdebstrap --quiet --variant=important --include="make,git,ca-certificates${2:+,$2}" \
    bookworm "$tree" "${sources[@]}" || return 1
  trust_local_authorities "$tree"
  mount -t proc proc "$tree/proc"
  mount --rbind /sys "$tree/sys"
  mount --make-rslave "$tree/sys"
  mount --rbind /dev "$tree/dev"
  mount --make-rslave "$tree/dev"
  mount -t tmpfs -o mode=1777 shm "$tree/dev/shm"
}

# A network that inspects TLS gives its machines its own certificate
# authorities; the new machine gets this machine's, as any machine there
# would, or npm and apt over https fail with "self-signed certificate".
trust_local_authorities() {
  local tree=$1
  compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null || return 0
  cp /usr/local/share/ca-certificates/*.crt "$tree/usr/local/share/ca-certificates/"
  chroot "$tree" update-ca-certificates >/dev/null
}

# in_tree NAME COMMAND: runs the shell command as root inside the tree with a
# plain environment, as a login on a new machine has; JOBS, when set, limits
# the build jobs of every make there.
in_tree() {
  chroot "$trees/$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ${CI:+CI=$CI} \
    ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt} \
    ${JOBS:+MAKEFLAGS=JOBS=$JOBS} bash -c "$2"
}

# The number of packages installed in the tree.
package_count() {
  in_tree "$1" "dpkg-query -W -f='\${db:Status-Abbrev}\n' | grep -c '^ii'"
}
