// The key-value store's side in the page: the IndexedDB database "solitaire",
// object store "entries", one record {key, type, value} per stored key. Every
// record is read before the program starts; the program then writes each set
// and delete through put() and remove(). Records that are not three texts of a
// known type (a damaged or hand-edited database) are skipped with a warning.
// Without IndexedDB (a private window that refuses it) the game still runs and
// keeps its settings for the visit.
if (typeof window === 'object') {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var types = { bool: 1, int: 1, float: 1, double: 1, string: 1 };
    var store = { entries: [], persistent: false, database: null };
    Module.solitaireStore = store;

    function write(change) {
      if (!store.database) return;
      try {
        var transaction = store.database.transaction('entries', 'readwrite', { durability: 'strict' });
        change(transaction.objectStore('entries'));
        transaction.onerror = function () { console.warn('store: a value was not saved', transaction.error); };
      } catch (error) {
        console.warn('store: a value was not saved', error);
      }
    }
    store.put = function (key, type, value) {
      write(function (entries) { entries.put({ key: key, type: type, value: value }); });
    };
    store.remove = function (key) {
      write(function (entries) { entries.delete(key); });
    };

    addRunDependency('solitaire-store');
    var finished = false;
    function done() {
      if (finished) return;
      finished = true;
      removeRunDependency('solitaire-store');
    }
    try {
      var opening = indexedDB.open('solitaire', 1);
      opening.onupgradeneeded = function () { opening.result.createObjectStore('entries', { keyPath: 'key' }); };
      opening.onerror = function () { console.warn('store: IndexedDB cannot be opened', opening.error); done(); };
      opening.onblocked = function () { console.warn('store: IndexedDB is held by another tab'); };
      opening.onsuccess = function () {
        var database = opening.result;
        var reading = database.transaction('entries', 'readonly').objectStore('entries').getAll();
        reading.onerror = function () { console.warn('store: the stored values cannot be read', reading.error); done(); };
        reading.onsuccess = function () {
          reading.result.forEach(function (record) {
            if (record && typeof record.key === 'string' && typeof record.type === 'string' &&
                typeof record.value === 'string' && types.hasOwnProperty(record.type)) {
              store.entries.push([record.key, record.type, record.value]);
            } else {
              console.warn('store: a damaged record is skipped');
            }
          });
          store.database = database;
          store.persistent = true;
          done();
        };
      };
    } catch (error) {
      console.warn('store: IndexedDB is not available', error);
      done();
    }
  });
}
